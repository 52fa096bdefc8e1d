#pragma once

#include "gateway/GatewaySession.h"
#include "sim/GatewayState.h"

// The gateway the benchmark and the probes work on, and the edits they make to it.
namespace BenchGateway {

// A configured gateway with every channel learned and named with 32 characters: the longest
// names block.
GatewayState fullGateway();

// Every name of the model changed to another of the same length: the whole block is new. The
// fills tell writes apart, so that each one of a row rewrites everything.
void renameAll(GatewaySession& session, char16_t transmitterFill = u'w', char16_t keyFill = u'v');

}  // namespace BenchGateway
