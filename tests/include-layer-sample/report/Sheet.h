#pragma once
#include "model/Table.h"
