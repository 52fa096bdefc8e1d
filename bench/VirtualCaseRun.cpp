/*
 * Wires a session to a simulated kit, then adds the one interface that device() returns as number
 * 0.
 */
#include "bench/VirtualCaseRun.h"

#include "bench/BenchGateway.h"
#include "texts/Language.h"

VirtualCaseRun::VirtualCaseRun(std::uint16_t product)
    : texts_(QStringLiteral(TK570_LANGUAGE_DIR)),
      session_(kit_, clock_, user_, log_, texts_, Language::GermanId) {
    kit_.addInterface(product, "00001A2B", BenchGateway::fullGateway());
}
