#pragma once
#include "device/Link.h"
