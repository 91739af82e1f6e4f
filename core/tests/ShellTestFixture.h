#pragma once

// The shell fixture moved to the shared test pieces; this path stays for older includes.
#include "tests/support/ShellTestFixture.h"
