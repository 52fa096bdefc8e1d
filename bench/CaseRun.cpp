#include "bench/CaseRun.h"

#include "config/ConfigurationWriter.h"
#include "config/FactoryResetFlow.h"
#include "connection/ConnectionFlow.h"

void CaseRun::connect() {
    ConnectionFlow(session()).connectGateway();
}

void CaseRun::transfer() {
    ConfigurationWriter(session()).transferConfigurationCommand();
}

void CaseRun::factoryReset() {
    FactoryResetFlow(session()).factoryReset();
}

void CaseRun::connectWritten() {
    connect();
    ConfigurationWriter(session()).writeConfiguration();
}
