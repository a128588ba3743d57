// curvoro-report: one self-contained HTML page of every fit in a table
// written by curvoro-batch, read with each row's directory.

#include <getopt.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/pathtext.hpp"
#include "files/filehandle.hpp"
#include "report/batchtablefile.hpp"
#include "report/reportpage.hpp"
#include "report/rowfigure.hpp"

namespace {

constexpr const char* usage = "Usage: curvoro-report [-o FILE] TABLE";

void printusage(std::FILE* to)
{
    std::fprintf(to,
                 "%s\n"
                 "Writes one HTML page of every fit in TABLE, a table written by curvoro-batch:\n"
                 "counts and distributions, every row sortable and filterable, and each row's\n"
                 "figure. Directories are read as the table names them, from the current folder.\n"
                 "\n"
                 "  -o, --output FILE  write the page to FILE (default: report.html beside TABLE)\n"
                 "  -h, --help         show this help and exit\n"
                 "      --version      show the version and exit\n",
                 usage);
}

int refuse(const std::string& why)
{
    std::fprintf(stderr, "curvoro-report: %s\n%s\n", why.c_str(), usage);
    return 2;
}

int fail(const std::string& why)
{
    std::fprintf(stderr, "curvoro-report: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    static const option options[] = {{"output", required_argument, nullptr, 'o'},
                                     {"help", no_argument, nullptr, 'h'},
                                     {"version", no_argument, nullptr, 'V'},
                                     {nullptr, 0, nullptr, 0}};
    std::string output;
    opterr = 0;
    for (int option; (option = getopt_long(argc, argv, ":o:h", options, nullptr)) != -1;) {
        switch (option) {
        case 'o':
            output = optarg;
            if (output.empty())
                return refuse("-o needs a file name");
            break;
        case 'h':
            printusage(stdout);
            return 0;
        case 'V':
            std::puts("curvoro-report " CURVORO_VERSION);
            return 0;
        case ':':
            return refuse(std::string("option '") + argv[optind - 1] + "' needs a value");
        default:
            return refuse(std::string("unknown option '") + argv[optind - 1] + "'");
        }
    }
    if (argc - optind != 1)
        return refuse(argc == optind ? "a table is required" : "one table at a time");
    const std::string tablepath = argv[optind];
    if (output.empty())
        output = parentof(tablepath) + "report.html";

    std::optional<batchtablefile> table;
    {
        const filehandle stream = openfile(tablepath, "r");
        if (!stream)
            return fail(tablepath + ": cannot read the table");
        table = readbatchtable(stream.get());
    }
    if (!table)
        return fail("ERROR: not a curvoro-batch table");

    std::vector<rowfigure> figures;
    figures.reserve(table->rows.size());
    for (const std::vector<std::string>& row : table->rows)
        figures.push_back(readrowfigure(row[0], row[1]));

    const std::string page = reportpage(tablepath, *table, figures);
    filehandle stream = openfile(output, "w");
    if (!stream)
        return fail(output + ": cannot write the page");
    std::fwrite(page.data(), 1, page.size(), stream.get());
    if (!closewritten(std::move(stream)))
        return fail(output + ": cannot write the page");
    return 0;
}
