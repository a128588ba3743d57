/*
 * Holds the fits table's column names as one fixed list per group, and joins the groups into the
 * list of reserved names. Each list is built on its first call and returned by reference, so
 * callers share one copy.
 */
#include "corpus/tablecolumns.hpp"

const std::vector<std::string_view>& tablecolumns()
{
    // The views point at string literals, which last as long as the program, so they stay valid
    // wherever they are copied.
    static const std::vector<std::string_view> names{"dir",  "status",      "slope",      "height",
                                                     "rate", "level",       "velocity",   "acceleration",
                                                     "rmse", "correlation", "samplecount"};
    return names;
}

const std::vector<std::string_view>& unitcolumns()
{
    static const std::vector<std::string_view> names{"unit", "scale", "reference"};
    return names;
}

const std::vector<std::string_view>& chaincolumns()
{
    static const std::vector<std::string_view> names{"chain",         "restart",           "startlevel",
                                                     "startvelocity", "startacceleration", "jump"};
    return names;
}

const std::vector<std::string_view>& jointcolumns()
{
    static const std::vector<std::string_view> names{"chainrmse"};
    return names;
}

const std::vector<std::string_view>& reservedcolumns()
{
    // Joined from the four lists rather than written out again, so a name added to one of them is
    // reserved as well.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all = tablecolumns();
        all.insert(all.end(), chaincolumns().begin(), chaincolumns().end());
        all.insert(all.end(), jointcolumns().begin(), jointcolumns().end());
        all.insert(all.end(), unitcolumns().begin(), unitcolumns().end());
        return all;
    }();
    return names;
}
