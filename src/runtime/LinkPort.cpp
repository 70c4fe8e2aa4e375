#include "runtime/LinkPort.h"
