// (being written)
#include "window/flows.h"
