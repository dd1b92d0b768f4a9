// Bundle::FromDictionary: one bundle call per entry, in order, chosen by the value's type.

#include <gtest/gtest.h>

#include <limits>

#include "JavaTestSupport.h"
#include "kestrel/android/Bundle.h"

namespace {

using javatest::Json;
using Quillon::Kestrel::Android::Bundle;

Json Put(const char* method, const char* key, Json value) {
    // A string_view makes the comparisons below compare text; on char pointers, == would compare
    // addresses.
    const std::string_view m = method;
    const char* descriptor = m == "putLong"     ? "(Ljava/lang/String;J)V"
                             : m == "putDouble" ? "(Ljava/lang/String;D)V"
                                                : "(Ljava/lang/String;Ljava/lang/String;)V";
    return Json{
        {"method", method}, {"descriptor", descriptor}, {"args", Json::array({key, std::move(value)})}};
}

struct BundleCase {
    const char* name;
    Json dict;
    // A JSON array, so the order of the puts counts as well as their content.
    Json puts;
};

void PrintTo(const BundleCase& c, std::ostream* os) {
    *os << c.name;
}

class BundleFromDictionary : public javatest::JavaTest, public testing::WithParamInterface<BundleCase> {};

TEST_P(BundleFromDictionary, MakesOnePutPerEntry) {
    const platform::java::AndroidBundle bundle = Bundle::FromDictionary(GetParam().dict);
    EXPECT_EQ(javatest::Describe(bundle.Get()), (Json{{"bundle", GetParam().puts}}));
}

// The numbers sit at the edges of the conversions. 9007199254740993 is 2^53 + 1 and would lose its
// last digit in a double. 0.1f is not the double 0.1, so the expected value widens the same float.
// The largest uint64_t is above the long maximum of 9223372036854775807 and is kept as text
// instead of wrapping to -1. Null or a list in place of a dictionary gives an empty bundle, not an
// error.
INSTANTIATE_TEST_SUITE_P(
    ValueTypes, BundleFromDictionary,
    testing::Values(
        BundleCase{"Int32WidenedToLong", Json{{"amount", int32_t{200}}},
                   Json::array({Put("putLong", "amount", 200)})},
        BundleCase{"Int64", Json{{"score", int64_t{9007199254740993}}},
                   Json::array({Put("putLong", "score", int64_t{9007199254740993})})},
        BundleCase{"Negative", Json{{"delta", -7}}, Json::array({Put("putLong", "delta", -7)})},
        BundleCase{"FloatWidenedToDouble", Json{{"ratio", 0.1f}},
                   Json::array({Put("putDouble", "ratio", static_cast<double>(0.1f))})},
        BundleCase{"Double", Json{{"ratio", 0.25}}, Json::array({Put("putDouble", "ratio", 0.25)})},
        BundleCase{"String", Json{{"Mode", "Hard"}}, Json::array({Put("putString", "Mode", "Hard")})},
        BundleCase{"BooleanAsText", Json{{"first", true}}, Json::array({Put("putString", "first", "true")})},
        BundleCase{"NullAsNullString", Json{{"none", nullptr}},
                   Json::array({Put("putString", "none", nullptr)})},
        BundleCase{"ListAsJsonText", Json{{"items", Json::array({1, "a"})}},
                   Json::array({Put("putString", "items", R"([1,"a"])")})},
        BundleCase{"BeyondALongKeptAsText", Json{{"huge", std::numeric_limits<uint64_t>::max()}},
                   Json::array({Put("putString", "huge", "18446744073709551615")})},
        BundleCase{"EntriesInDictionaryOrder",
                   Json{{"level", 12}, {"GainGold", 340}, {"Mode", "Easy"}, {"Ratio", 1.5}},
                   Json::array({Put("putLong", "level", 12), Put("putLong", "GainGold", 340),
                                Put("putString", "Mode", "Easy"), Put("putDouble", "Ratio", 1.5)})},
        BundleCase{"EmptyDictionary", Json::object(), Json::array()},
        BundleCase{"NoDictionary", Json(nullptr), Json::array()},
        BundleCase{"NotADictionary", Json::array({1, 2}), Json::array()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
