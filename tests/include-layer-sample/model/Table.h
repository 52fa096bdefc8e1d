#pragma once
#include "gateway/Session.h"
