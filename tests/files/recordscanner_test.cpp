// The record scanner against fscanf(stream, "%*s %*s %*s %f %f\n") itself,
// record by record on the same bytes: the same records accepted, the same
// float bits, the same place where reading stops. Plain decimals of every
// length around the fast path's edges, every other form the C library
// knows or half knows, odd white space, NUL bytes, fields longer than a
// block.

#include "files/recordscanner.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Lets unique_ptr own a C stream; closing a tmpfile stream also deletes the file, so nothing is
// left behind on an early return.
struct closer {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using stream = std::unique_ptr<std::FILE, closer>;

stream holding(const std::string& bytes)
{
    // tmpfile opens in binary update mode, so returns, NUL bytes and odd white space come back
    // exactly as written.
    stream file(std::tmpfile());
    // The length comes from the string, not from a terminator, so bytes after a NUL are written
    // too.
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    // C requires a flush or a repositioning between writing and reading one stream; this does both
    // and starts the reader at the first byte.
    std::rewind(file.get());
    return file;
}

// Reads every record both ways; returns the number of records compared.
long compare(const std::string& bytes, const std::string& what)
{
    // Two separate files with equal bytes, so that neither reader moves the other's position.
    const stream reference = holding(bytes);
    const stream scanned = holding(bytes);
    recordscanner scanner(scanned.get());
    long records = 0;
    for (;;) {
        // Set afresh for each record, so a number left from the record before cannot pass for one
        // just read.
        float expectedtime = -1.0f, expectedvalue = -1.0f, time = -1.0f, value = -1.0f;
        // The starred fields are skipped and not counted, so 2 means that both numbers were
        // converted; 1, 0 and EOF all count as refusal. The newline in the format takes any run of
        // white space, so records need not match lines.
        const bool expected =
            std::fscanf(reference.get(), "%*s %*s %*s %f %f\n", &expectedtime, &expectedvalue) == 2;
        const bool got = scanner.next(time, value);
        EXPECT_EQ(got, expected) << what << ", record " << records;
        // Reading ends at the first record that either side refuses. A disagreement has been
        // reported just above, and the refused record is not counted.
        if (!expected || !got)
            return records;
        // Bits tell -0 from 0 and let a NaN match the same NaN; comparing the floats with == would
        // do neither.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(time), std::bit_cast<std::uint32_t>(expectedtime))
            << what << ", record " << records << ": " << time << " against " << expectedtime;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(expectedvalue))
            << what << ", record " << records << ": " << value << " against " << expectedvalue;
        // HasFailure covers the whole running test, so a failure from an earlier call also ends
        // this one. It keeps one fault from being reported again for thousands of records.
        if (testing::Test::HasFailure())
            return records;
        ++records;
    }
}

TEST(RecordScanner, EveryFormOfNumberAsFscanfReadsIt)
{
    // Several entries sit on the edges of float. 16777217 is 2^24 + 1, halfway between two floats,
    // and rounds to the even 16777216. 3.4028235e38 is the largest float, while 3.4028236e38
    // overflows to infinity. 1.4e-45 gives the smallest subnormal, and 7e-46, just under half of
    // it, rounds to 0. The last entry is joined from pieces because a plain literal would end at
    // its NUL.
    const std::vector<std::string> forms = {"0",
                                            "-0",
                                            "+0",
                                            "0.0",
                                            "-0.0",
                                            ".5",
                                            "-.5",
                                            "+.5",
                                            "5.",
                                            "-5.",
                                            "1.5",
                                            "195.85",
                                            "0.01",
                                            "16777216",
                                            "16777217",
                                            "16777215",
                                            "1677721.6",
                                            "1677721.7",
                                            "-16777216.0",
                                            "0.0000000001",
                                            "0.00000000001",
                                            "1.0000000001",
                                            "000000000123.5",
                                            "12345678901234567890",
                                            "1e5",
                                            "1E5",
                                            "1e-5",
                                            "1.5e+3",
                                            "-2.5E-3",
                                            "1e",
                                            "1e+",
                                            "1e-",
                                            "e5",
                                            ".",
                                            "-",
                                            "+",
                                            "-.",
                                            "..",
                                            "1.2.3",
                                            "12abc",
                                            "1,5",
                                            "0x1p3",
                                            "0X1.8P-1",
                                            "-0x",
                                            "0x",
                                            "0xg",
                                            "inf",
                                            "-inf",
                                            "INF",
                                            "infinity",
                                            "-Infinity",
                                            "infx",
                                            "in",
                                            "nan",
                                            "-nan",
                                            "NAN",
                                            "nan(123)",
                                            "nan(",
                                            "nan(abc",
                                            "1e400",
                                            "-1e400",
                                            "1e-50",
                                            "3.4028235e38",
                                            "3.4028236e38",
                                            "1.17549435e-38",
                                            "1.4e-45",
                                            "7e-46",
                                            "0.1234567891",
                                            "0.12345678912",
                                            std::string(400, '9'),
                                            "0." + std::string(300, '0') + "1",
                                            "1" + std::string(1, '\0') + "2"};
    std::string text;
    // Pairs each form with itself and with every seventh one after it, wrapping round: for a = 0
    // the second numbers are "0", then "+.5", and so on.
    for (std::size_t a = 0; a < forms.size(); ++a)
        for (std::size_t b = 0; b < forms.size(); b += 7)
            text += "1 x V " + forms[a] + " " + forms[(a + b) % forms.size()] + "\n";
    // Read as one file, a bad record stops both; so each pair also alone.
    compare(text, "all forms in one file");
    // The second record shows where the first one stopped. With 12abc as second number, fscanf
    // reads 12 and leaves abc, which becomes the next label; the fields shift by one, V lands on a
    // number and the record is refused. Both loops end at the first failing pair.
    for (std::size_t a = 0; a < forms.size() && !HasFailure(); ++a)
        for (std::size_t b = 0; b < forms.size() && !HasFailure(); ++b)
            compare("1 x V " + forms[a] + " " + forms[b] + "\n2 x V 1 2\n",
                    "the pair \"" + forms[a] + "\" \"" + forms[b] + "\"");
}

TEST(RecordScanner, WhiteSpaceAndFieldsAsFscanfReadsThem)
{
    const std::string block(70000, 'z');
    // In the missing field case the three skipped fields of line two are 2, V and 0.6, so 201 is
    // the first number and the second is not there. The NUL case gives its length, 16, since the
    // string would otherwise stop after the x.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"records across lines", "1\nx\nV\n0.5\n\n200.25\n2 x V 0.51 201\n"},
        {"tabs, returns, vertical tabs, form feeds", "1\tx\tV\t0.5\t200\r\n2\vx\fV 0.6 \r201.5\r\n"},
        {"no white space before the end", "1 x V 0.5 200"},
        {"a missing number at the end", "1 x V 0.5 200\n2 x V 0.6"},
        {"a missing field", "1 x V 0.5 200\n2 V 0.6 201\n"},
        {"a field longer than a block", "1 " + block + " V 0.5 200\n2 x V 0.6 " + block + "\n"},
        {"a number longer than a block", "1 x V 0." + std::string(70000, '1') + " 200\n"},
        // Each refill keeps most of a block: the reads take the room left.
        {"fields of nearly a block each", "1 " + std::string(65000, 'y') + " V 0.5 200\n2 " +
                                              std::string(65530, 'y') + " V 0.6 " + std::string(65535, '7') +
                                              "\n3 x V 0.7 202\n"},
        {"a NUL inside a label", std::string("1 x\0y V 0.5 200\n", 16)},
        {"nothing", ""},
        {"white space only", " \n\t\n"},
    };
    // The counts are not needed here: compare reports any difference itself and uses the name to
    // say which file it was in.
    for (const auto& [what, bytes] : files)
        compare(bytes, what);
}

TEST(RecordScanner, MillionsOfDecimals)
{
    // Plain decimals as Praat and other tools write them, from 0 to 12
    // decimals and from tiny to huge, with signs now and then, around the
    // fast path's limits on both sides.
    std::mt19937_64 engine(20261222);
    // Sums the records accepted by both readers over all files, for the check at the end.
    long compared = 0;
    for (int file = 0; file < 40; ++file) {
        std::string text;
        for (int record = 0; record < 25000; ++record) {
            // The longest text is a sign, "0." and 12 decimals, 15 characters, so 64 bytes hold
            // any field.
            char fields[2][64];
            for (auto& field : fields) {
                const int decimals = static_cast<int>(engine() % 13);
                const int digits = 1 + static_cast<int>(engine() % 10);
                std::uint64_t whole = engine() % 10000000000ULL;
                // Cuts a number below 10^10 down to at most the drawn count of digits: for digits
                // = 3, seven divisions turn 9876543210 into 987.
                for (int d = digits; d < 10; ++d)
                    whole /= 10;
                // Ten to the power of decimals, at most 10^12, which fits 64 bits; it splits whole
                // into the parts before and after the point.
                const std::uint64_t scale = [&] {
                    std::uint64_t s = 1;
                    for (int d = 0; d < decimals; ++d)
                        s *= 10;
                    return s;
                }();
                // The second draw is made only when the first gives no minus, so the engine's
                // later numbers depend on this result.
                const char* sign = engine() % 8 == 0 ? "-" : engine() % 16 == 0 ? "+" : "";
                // Without decimals the other form would still print a point and a 0. There the
                // remainder is padded with zeros to its full width: 12005 with 3 decimals is
                // 12.005, not 12.5.
                if (decimals == 0)
                    std::snprintf(field, sizeof field, "%s%llu", sign,
                                  static_cast<unsigned long long>(whole));
                else
                    std::snprintf(field, sizeof field, "%s%llu.%0*llu", sign,
                                  static_cast<unsigned long long>(whole / scale), decimals,
                                  static_cast<unsigned long long>(whole % scale));
            }
            text += std::to_string(record) + " syl V " + fields[0] + " " + fields[1] + "\n";
        }
        compared += compare(text, "decimals file " + std::to_string(file));
        // Leaves the whole test, so a failure is not followed by a second one about the total.
        if (HasFailure())
            return;
    }
    // 40 files of 25000 records. If both readers refused the same record, compare would find them
    // in agreement and return early; this total is what shows that nothing was cut short.
    EXPECT_EQ(compared, 1000000);
}

} // namespace
