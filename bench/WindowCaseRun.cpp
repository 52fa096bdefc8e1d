/*
 * Builds the window on its event-pumping clock, adds one simulated interface and then shows the
 * window.
 */
#include "bench/WindowCaseRun.h"

#include "bench/BenchGateway.h"
#include "texts/Language.h"

WindowCaseRun::WindowCaseRun(std::uint16_t product, const TextCatalog& texts)
    : window_(kit_, clock_, texts, log_, Language::GermanId) {
    kit_.addInterface(product, "00001A2B", BenchGateway::fullGateway());
    window_.show();
}
