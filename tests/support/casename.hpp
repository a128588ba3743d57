#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each row of a parameterised table after its `name` member.
struct casename {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& row) const
    {
        return row.param.name;
    }
};

// Names each row of a table of texts after the text itself.
struct textname {
    std::string operator()(const testing::TestParamInfo<const char*>& row) const { return row.param; }
};
