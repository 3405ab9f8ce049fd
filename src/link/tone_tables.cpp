/*
 * Fills the shared Module1::ToneList with one of two vocabularies, normal or professional, and
 * hands the part in use to the drop-downs. Both builders start with "OFF" at index 0 and append
 * their tables in a fixed order, so a table's place and length decide the code index of everything
 * behind it. After a builder has run, the caller must set ToneListLast, because toneItems relies
 * on it to know where the current vocabulary ends.
 */
#include "link/tone_tables.h"
#include "link/module1.h"
#include <iterator>

namespace ToneTables {
namespace {

// "100" and "123" carry no decimal; every other tone has exactly one. Cell
// texts are matched character for character, so keep them that way.
const char* const kNormalTones[] = {
    "67.0", "71.9", "74.4", "77.0", "79.7", "82.5", "85.4", "88.5", "91.5", "94.8",
    "97.4", "100", "103.5", "107.2", "110.9", "114.8", "118.8", "123", "127.3", "131.8",
    "136.5", "141.3", "146.2", "151.4", "156.7", "162.2", "167.9", "173.8", "179.9", "186.2",
    "192.8", "203.5", "210.7", "218.1", "225.7", "233.6", "241.8", "250.3",
};

// These follow the 38 tones, so they take indexes 39 ("D023") to 99 ("D503"). The normal
// vocabulary has no inverted codes.
const char* const kNormalDcs[] = {
    "D023", "D025", "D026", "D031", "D032", "D043", "D047", "D051", "D054", "D065",
    "D071", "D072", "D073", "D074", "D114", "D115", "D116", "D125", "D131", "D132",
    "D134", "D143", "D152", "D155", "D156", "D162", "D165", "D172", "D174", "D205",
    "D223", "D226", "D243", "D244", "D245", "D251", "D261", "D263", "D265", "D271",
    "D306", "D311", "D315", "D331", "D343", "D346", "D351", "D364", "D365", "D371",
    "D411", "D412", "D413", "D423", "D431", "D432", "D445", "D464", "D465", "D466",
    "D503",
};

// Not the normal table with entries added at the end: "69.3" sits second, so "71.9" is index 3
// here but 2 in normal mode. An index is therefore meaningful only together with its mode.
const char* const kProTones[] = {
    "67.0", "69.3", "71.9", "74.4", "77.0", "79.7", "82.5", "85.4", "88.5", "91.5",
    "94.8", "97.4", "100", "103.5", "107.2", "110.9", "114.8", "118.8", "123", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
    "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
    "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1",
};

// Added to the radio's tone set after the ascending run; they stay behind
// "254.1" because their code indexes were fixed that way.
const char* const kProExtraTones[] = {
    "95.2", "125.4", "143.1", "175.1", "245.1",
};

// Octal digits of the professional DCS codes; written once as "Dxxx" and once
// inverted as "Ixxx".
const char* const kProDcs[] = {
    "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065", "071", "072", "073",
    "074", "114", "115", "116", "122", "125", "131", "132", "134", "143", "145", "152", "155", "156", "162",
    "165", "172", "174", "205", "212", "223", "225", "226", "243", "244", "245", "246", "251", "252", "255",
    "261", "263", "265", "266", "271", "274", "306", "311", "315", "325", "331", "332", "343", "346", "351",
    "356", "364", "365", "371", "411", "412", "413", "423", "431", "432", "445", "446", "452", "454", "455",
    "462", "464", "465", "466", "503", "506", "516", "523", "526", "532", "546", "565", "606", "612", "624",
    "627", "631", "632", "645", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754",
};

// OFF, 38 tones and 61 DCS codes. The check catches an added or lost entry, but not two that were
// swapped.
static_assert(1 + std::size(kNormalTones) + std::size(kNormalDcs) == 100,
              "normal vocabulary must have 100 entries");
// OFF, 50 tones, 5 extra tones, 105 DCS codes in two forms and 2 custom words.
static_assert(1 + std::size(kProTones) + std::size(kProExtraTones) + 2 * std::size(kProDcs) + 2 == 268,
              "professional vocabulary must have 268 entries");
// The professional vocabulary fills the list to its last slot, and the builders write without a
// bounds check, so this size must grow together with the tables.
static_assert(std::size(Module1::ToneList) == 268, "ToneList room");

// Rows of UiText, not positions in ToneList; the words land at indexes 266 and 267.
constexpr int kCustomCtcssRow = 61;
constexpr int kCustomDcsRow = 67;

} // namespace

// Writes entries 0 to 99 only. After a professional list, entries 100 to 267 still hold the old
// texts, which ToneListLast has to hide.
void init_tone_normal()
{
    int i = 0;
    Module1::ToneList[i++] = QStringLiteral("OFF");
    for (const char* t : kNormalTones)
        Module1::ToneList[i++] = QString::fromLatin1(t);
    for (const char* d : kNormalDcs)
        Module1::ToneList[i++] = QString::fromLatin1(d);
}

// Resulting layout: 0 OFF, 1..50 tones, 51..55 extra tones, 56..160 "D" codes, 161..265 "I" codes,
// 266 and 267 custom words. The inverted form of a code is thus 105 places after the normal one:
// "D023" is 56 and "I023" is 161.
void init_tone_pro()
{
    int i = 0;
    Module1::ToneList[i++] = QStringLiteral("OFF");
    for (const char* t : kProTones)
        Module1::ToneList[i++] = QString::fromLatin1(t);
    for (const char* t : kProExtraTones)
        Module1::ToneList[i++] = QString::fromLatin1(t);
    for (const char* d : kProDcs)
        Module1::ToneList[i++] = QLatin1Char('D') + QString::fromLatin1(d);
    for (const char* d : kProDcs)
        Module1::ToneList[i++] = QLatin1Char('I') + QString::fromLatin1(d);
    // The custom words follow the language loaded at this moment.
    Module1::ToneList[i++] = Module1::UiText[kCustomCtcssRow];
    // Both words are copies, so a language change shows in the list only after this function runs
    // again.
    Module1::ToneList[i++] = Module1::UiText[kCustomDcsRow];
}

// Compares with fixed words instead of UiText, so a text in either language is recognised
// whichever one is loaded. The match is exact: case and blanks count.
bool isCustomWord(const QString& text)
{
    return text == QStringLiteral("Custom") || text == QStringLiteral("自定义");
}

QStringList toneItems()
{
    QStringList items;
    // ToneListLast is an inclusive index, hence <=; a negative value gives an empty list.
    for (int k = 0; k <= Module1::ToneListLast && k < int(std::size(Module1::ToneList)); ++k)
        items << Module1::ToneList[k];
    return items;
}

} // namespace ToneTables
