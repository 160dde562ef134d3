#include "shell/preferences/CameraNames.h"

#include <gtest/gtest.h>

TEST(CameraNames, DisplayOptimizedModelMakeDropsTheRepeatedMakerWord) {
    const std::pair<const char*, const char*> cases[] = {
        {"Nikon Corporation NIKON D850", "Nikon Corporation D850"},
        {"Eastman Kodak Company KODAK DC290", "Eastman Kodak Company DC290"},
        {"Eastman Kodak Company Kodak EasyShare", "Eastman Kodak Company EasyShare"},
        // The Kodak row ends the search: "PENTAX" further down is not tried.
        {"Eastman Kodak Company PENTAX", "Eastman Kodak Company PENTAX"},
        {"Hewlett-Packard HP PhotoSmart", "Hewlett-Packard PhotoSmart"},
        {"Samsung SAMSUNG ES30 SAMSUNG X", "Samsung ES30 X"},
        {"Ricoh Imaging Company, Ltd. PENTAX K-3", "Ricoh Imaging Company, Ltd. K-3"},
        {"PENTAX K-1", "Pentax K-1"},
        {"SIGMA fp", "Sigma fp"},
        {"Om Digital Solutions OM-1", "OM Digital Solutions OM-1"},
        // Case-sensitive: a lower-case maker word is not a row.
        {"pentax K-1", "pentax K-1"},
        {"Canon EOS R5", "Canon EOS R5"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(CameraNames::displayOptimizedModelMake(QLatin1String(in)), QLatin1String(out)) << in;
    }
}

TEST(CameraNames, CleanedFromDuplicatePrefixCutsAtWordBoundaries) {
    struct Case {
        const char* text;
        const char* prefix;
        const char* result;
    };
    const Case cases[] = {
        {"Canon EF 50mm", "Canon", "EF 50mm"},
        {"Canon EF 50mm", "Canon Inc.", "EF 50mm"},
        {"canon ef 50mm", "CANON", "Ef 50mm"},
        {"Canon EF 50mm", "Nikon", "Canon EF 50mm"},
        // Nothing follows the prefix: unchanged.
        {"Canon", "Canon", "Canon"},
        // A partial word is no match.
        {"Canonet 28", "Canon", "Canonet 28"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CameraNames::cleanedFromDuplicatePrefix(QLatin1String(c.text), QLatin1String(c.prefix)),
                  QLatin1String(c.result))
            << c.text << " / " << c.prefix;
    }
    EXPECT_EQ(CameraNames::cpitalizedFirstChar(""), "");
    EXPECT_EQ(CameraNames::cpitalizedFirstChar("x"), "X");
    EXPECT_EQ(CameraNames::cpitalizedFirstChar("ef lens"), "Ef lens");
}
