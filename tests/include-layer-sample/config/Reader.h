#pragma once
#include "dali/Functions.h"
#include "device/Link.h"
#include "gateway/Session.h"
