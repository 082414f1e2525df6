/*
 * Runs rounding, number formatting, composite text, parsing and case conversion against tables of
 * inputs and expected results. Bad input has a defined outcome: the parsers return an empty
 * optional, and a bad placeholder stays in the text and logs an error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"

using namespace engine;

// Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2. A value too large for an int
// is held at INT32_MAX, and NaN gives 0.
TEST(UtilityFormat, RoundToIntHalvesToEven) {
  struct Case {
    double in;
    int out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {27.5, 28}, {-3.7, -4}};
  for (auto c : cases) {
    EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(RoundToInt(static_cast<float>(c.in)), c.out) << c.in;
  }
  EXPECT_EQ(RoundToInt(1e12), INT32_MAX);
  EXPECT_EQ(RoundToInt(NAN), 0);
  EXPECT_EQ(RoundToInt64(4294967296.5), 4294967296LL);
}

// Unlike RoundToInt, halves go away from zero here: 2.5 gives 3 and -2.5 gives -3. 2.675 gives
// 2.67 because the nearest double lies just below it. Sections split by semicolons serve positive,
// negative and zero values, and -0.04 in "0.0;-#0.0;0" takes the zero section because it rounds to
// 0.
TEST(UtilityFormat, StandardAndCustomNumberFormats) {
  struct Case {
    double value;
    const char* format;
    const char* text;
  } cases[] = {
      {0.5, "F0", "1"},         {2.5, "F0", "3"},          {-2.5, "F0", "-3"},       {-0.4, "F0", "0"},
      {2.25, "F1", "2.3"},      {2.675, "F2", "2.67"},     {12.0, "F1", "12.0"},     {1234567.891, "N0", "1,234,568"},
      {-1234.5, "N0", "-1,235"}, {999.5, "N0", "1,000"},   {0.5, "P0", "50 %"},      {0.125, "P0", "13 %"},
      {1.0, "P0", "100 %"},     {0.0, "#", ""},            {0.4, "#", ""},           {57.5, "#", "58"},
      {1234.0, "#", "1234"},    {0.25, "0.#", "0.3"},      {5.0, "0.##", "5"},       {0.0, "#.#", ""},
      {0.45, "#.#", ".5"},      {-5.0, "0;-#0;0", "-5"},   {0.0, "+#;-#;0", "0"},    {7.0, "+#;-#;0", "+7"},
      {-0.04, "0.0;-#0.0;0", "0"}, {1234567.0, "#,##0", "1,234,567"},                {0.256, "0%", "26%"},
  };
  for (auto c : cases) EXPECT_EQ(FormatNumber(c.value, c.format), c.text) << c.value << " " << c.format;
  EXPECT_EQ(FormatNumber(5, "D2"), "05");
  EXPECT_EQ(FormatNumber(255, "X2"), "FF");
}

TEST(UtilityFormat, CompositeFormat) {
  EXPECT_EQ(Format("Sound type {0} not found in library.", 7), "Sound type 7 not found in library.");
  EXPECT_EQ(Format("Loading... {0:F0}%", 45.5f), "Loading... 46%");
  EXPECT_EQ(Format("{1}/{0} {2} {3:D2}:{4:D2} {{x}}", 10, "hp", true, 5, 9), "hp/10 True 05:09 {x}");
  EXPECT_EQ(Format("[{0,4}|{0,-4}]", 7), "[   7|7   ]");
  EXPECT_EQ(Format("{0} {1} {2}", 0.1f, 1.0 / 3.0, -2), "0.1 0.3333333333333333 -2");
  EXPECT_EQ(Format("Герой {0}", "Иван"), "Герой Иван");

  LogCapture log;
  // Two placeholders are bad, an index without an argument and a name instead of a number, hence
  // the two errors counted below.
  EXPECT_EQ(Format("a {3} b {x} c", 1), "a {3} b {x} c");
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(UtilityFormat, RoundTripTextReadsBack) {
  EXPECT_EQ(ToRoundTrip(0.1f), "0.1");
  EXPECT_EQ(ToRoundTrip(1e20f), "1E+20");
  EXPECT_EQ(ToRoundTrip(0.00001f), "1E-05");
  EXPECT_EQ(ToRoundTrip(-0.0f), "-0");
  // The last two values are the largest finite float and the smallest positive one, the ends of
  // the range.
  for (float v : {0.1f, 1.0f / 3.0f, 123456.79f, -2.5e-8f, 3.4028235e38f, 1.4e-45f}) {
    auto back = ParseFloat(ToRoundTrip(v));
    ASSERT_TRUE(back) << v;
    EXPECT_EQ(*back, v);
  }
}

// Spaces around the number and a single sign are accepted. 2147483648 is one past INT32_MAX and is
// refused, not clamped.
TEST(UtilityFormat, ParseIntAcceptsOnlyWholeNumbers) {
  struct Case {
    const char* text;
    std::optional<int> value;
  } cases[] = {{"42", 42},      {"  -17 ", -17},   {"+5", 5},          {"\t9\n", 9},        {"-2147483648", INT32_MIN},
               {"12.5", {}},    {"", {}},          {" ", {}},          {"-", {}},           {"+-5", {}},
               {"1 2", {}},     {"2147483648", {}}, {"0x10", {}},      {"1e3", {}},         {"١٢", {}}};
  for (auto c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << "'" << c.text << "'";
  EXPECT_EQ(ParseInt64("9000000000"), 9000000000LL);
}

// Commas between digits are dropped whatever the group size, so "12,5" reads as 125. A trailing
// minus or parentheses make the number negative. Values out of range become infinity or 0 and
// still count as parsed.
TEST(UtilityFormat, ParseFloatAcceptsEveryNumberStyle) {
  struct Case {
    const char* text;
    std::optional<float> value;
  } cases[] = {{"12.5", 12.5f},   {"  -0.25  ", -0.25f}, {"1,234.5", 1234.5f}, {"1e3", 1000.0f}, {"2.5E-1", 0.25f},
               {".5", 0.5f},      {"5.", 5.0f},          {"5-", -5.0f},        {"(5)", -5.0f},   {"+7", 7.0f},
               {"1e400", INFINITY}, {"-1e400", -INFINITY}, {"1e-400", 0.0f},    {"Infinity", INFINITY},
               {"-infinity", -INFINITY},                  {"12,5", 125.0f},     {"abc", {}},      {"", {}},
               {"1e", {}},        {",5", {}},            {".", {}},            {"1.2.3", {}},    {"5 5", {}},
               {"(5", {}},        {"--5", {}},           {"0x10", {}}};
  for (auto c : cases) EXPECT_EQ(ParseFloat(c.text), c.value) << "'" << c.text << "'";
  // NaN is checked apart from the table because it compares unequal even to itself.
  auto nan = ParseFloat("NaN");
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(*nan));
}

TEST(UtilityFormat, InvariantCase) {
  EXPECT_EQ(ToUpperInvariant("iron ore"), "IRON ORE");
  EXPECT_EQ(ToUpperInvariant("мир x"), "мир X");
  EXPECT_EQ(ToUpperIdentifier("stone tower 2"), "STONE_TOWER_2");
  EXPECT_EQ(FirstCharUpper("tank"), "Tank");
  EXPECT_EQ(FirstCharUpper(""), "");
}
