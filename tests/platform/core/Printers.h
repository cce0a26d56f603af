#pragma once

#include "support/core/Assertions.h"
