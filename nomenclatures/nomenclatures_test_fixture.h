// What the nomenclature tests share: the shared fixture (a fresh application database per
// test, used as this thread's shared connection, with plain SQL helpers), a recorder of
// events and the error a call raises.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/global_bl.h"
#include "core/password_hash.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/workgroup.h"
#include "platform/automation/automation_error.h"
#include "platform/com/thread_state.h"
#include "testing/automation_error_test_util.h"
#include "testing/event_recorder.h"
#include "testing/shared_database_fixture.h"

namespace nomenclatures_test {

using test_support::Raised;
using test_support::RaisedBy;

using test_support::Recorder;

// The nomenclature tests' fixture is the shared one: a fresh database per test.
using NomenclaturesTest = test_support::SharedDatabaseTest;

}  // namespace nomenclatures_test
