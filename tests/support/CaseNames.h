#pragma once

#include <cctype>
#include <gtest/gtest.h>
#include <string>

// Names a row of a parameterised table after its `name` field, so the test output and a failure say which
// row it was ("Table/Extract.CutsTheTextBetweenTheMarkers/exam_name_in_GBK") instead of an index or the
// row's bytes. Test names take letters, digits and underscores only: every other run of characters becomes
// one underscore. Two rows that end up with the same name stop the program at start, so names stay unique.
struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name;
        bool gap = false;
        for (const char c : std::string(info.param.name)) {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                if (gap && !name.empty()) {
                    name += '_';
                }
                name += c;
                gap = false;
            } else {
                gap = true;
            }
        }
        return name;
    }
};
