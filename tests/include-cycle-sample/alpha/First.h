#pragma once
#include "beta/Second.h"
