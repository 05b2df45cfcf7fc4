#pragma once
// A suite database on each engine with the settings that point at it and the
// facade opened on them.
#include "common/CDAC_ADO_Params.h"
#include "common/VLDatabase.h"
#include "tests/support/SuiteDbFixture.h"

#include <memory>

namespace vts::test {

class FacadeDbTest : public SuiteDbTest {
protected:
    void SetUp() override
    {
        SuiteDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fillParams(params);
        vldb = std::make_unique<VLDatabase>(&params);
    }
    void TearDown() override
    {
        vldb.reset();
        SuiteDbTest::TearDown();
    }
    CDAC_ADO& ado() { return vldb->Database(); }

    CDAC_ADO_Params params;
    std::unique_ptr<VLDatabase> vldb;
};

} // namespace vts::test
