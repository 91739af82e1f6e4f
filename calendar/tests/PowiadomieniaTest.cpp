#include "calendar/tests/CalendarTestFixture.h"
