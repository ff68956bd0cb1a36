#include "FakeToolkit.h"
