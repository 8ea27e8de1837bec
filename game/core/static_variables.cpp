#include "game/core/static_variables.h"
