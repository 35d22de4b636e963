#pragma once
// ResetLogin lives with the stored login.
#include "StoredLogin.h"
