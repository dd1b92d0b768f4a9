// The HTTP date reader of the web build, checked against libcurl's on the desktop.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>

#include "kestrel/util/HttpDate.h"

namespace {

using Quillon::Kestrel::Util::ParseHttpDate;

struct DateCase {
    const char* text;
    // The tests check for any negative value, so 0 remains a real date: the first second of 1970.
    int64_t seconds;  // -1: not a date
};

// 784111777 is 1994-11-06 08:49:37 UTC.
const DateCase kCases[] = {
    {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
    {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
    {"Sun Nov  6 08:49:37 1994", 784111777},
    {"Sun Nov 16 08:49:37 1994", 784111777 + 10 * 86400},
    {"  Sun, 06 Nov 1994 08:49:37 GMT ", 784111777},
    {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
    {"Tue, 29 Feb 2000 23:59:59 GMT", 951868799},
    {"Wed, 31 Dec 2036 12:00:00 GMT", 2114337600},
    {"Wednesday, 09-Feb-22 10:00:00 GMT", 1644400800},
    {"Thu, 30 Feb 2023 10:00:00 GMT", -1},
    {"Sun, 06 Nov 1994 24:00:00 GMT", -1},
    {"Sun, 06 Foo 1994 08:49:37 GMT", -1},
    {"Sun, 06 Nov 1994 08:49:37", -1},
    {"Sun, 6 Nov 1994 08:49:37 GMT x", -1},
    {"", -1},
    {"yesterday", -1},
};

TEST(HttpDate, ReadsTheThreeFormsAndRefusesOtherText) {
    for (const DateCase& c : kCases) {
        const auto parsed = ParseHttpDate(c.text);
        if (c.seconds < 0) {
            EXPECT_FALSE(parsed.has_value()) << c.text;
        } else {
            // Stops the test here when there is no value, since the next line dereferences the
            // optional.
            ASSERT_TRUE(parsed.has_value()) << c.text;
            EXPECT_EQ(*parsed, c.seconds) << c.text;
        }
    }
}

TEST(HttpDate, AgreesWithLibcurlOnEveryDate) {
    for (const DateCase& c : kCases) {
        // Refusals are left out because libcurl is looser: it reads a date without a zone as GMT,
        // while the table expects that text to be refused.
        if (c.seconds < 0) continue;
        // The fallback is -2 because curl_getdate returns -1 on failure; with -1 here, two
        // failures would pass as agreement.
        EXPECT_EQ(ParseHttpDate(c.text).value_or(-2), static_cast<int64_t>(curl_getdate(c.text, nullptr)))
            << c.text;
    }
}

}  // namespace
