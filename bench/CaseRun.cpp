#include "bench/CaseRun.h"

#include <stdexcept>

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
    // Figures taken from a gateway the write left half done would be another case's.
    if (!ConfigurationWriter(session()).writeConfiguration().ok()) {
        throw std::runtime_error("the configuration was not written");
    }
}
