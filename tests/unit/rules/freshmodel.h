// The editors' rule tests start from a fresh Z-273 model with nothing changed and nothing stale.
#pragma once

#include <gtest/gtest.h>

#include "data/data.h"

class FreshModel : public ::testing::Test {
protected:
    void SetUp() override {
        DT_InitAllData();
        currentEprom = Z273;
        DataChanged = 0;
        updated = 0;
    }
};
