#pragma once

#include <string>

// Directory names as text, as the user gave them: nothing is resolved, so
// "a/./b/" and "a/b/" are different names.

// The name without its last component (a trailing slash ignored):
// "runs/utt1/0001_ma/" and "runs/utt1/0002_ma" both give "runs/utt1/", and
// a name without a slash gives "".
std::string parentof(const std::string& directory);

// The last component (a trailing slash ignored): "runs/utt1/0001_ma/" gives
// "0001_ma".
std::string lastcomponent(const std::string& directory);
