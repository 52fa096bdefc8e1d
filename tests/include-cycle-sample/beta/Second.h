#pragma once
#include "alpha/First.h"
