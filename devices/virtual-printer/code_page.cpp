/*
 * Maps a byte to the Unicode character it shows in a chosen table. Bytes below 0x80 pass
 * unchanged, and the upper half is looked up in arrays indexed by byte - 0x80. The table numbers
 * in the three functions must be kept in step.
 */
#include "devices/virtual-printer/code_page.h"

namespace posbench::vprinter {
namespace {
// Bytes 0x80 to 0xFF, sixteen a row.
constexpr char16_t kPc437[] =
    u"ÇüéâäàåçêëèïîìÄÅ"
    u"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    u"áíóúñÑªº¿⌐¬½¼¡«»"
    u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    u"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩"
    u"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
constexpr char16_t kPc850[] =
    u"ÇüéâäàåçêëèïîìÄÅ"
    u"ÉæÆôöòûùÿÖÜø£Ø×ƒ"
    u"áíóúñÑªº¿®¬½¼¡«»"
    u"░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐"
    u"└┴┬├─┼ãÃ╚╔╩╦╠═╬¤"
    u"ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀"
    u"ÓßÔÒõÕµþÞÚÛÙýÝ¯´"
    u"\u00AD±‗¾¶§÷¸°¨·¹³²■\u00A0";
// 0x80 to 0x9F; from 0xA0 up WPC1252 is Latin-1. '?' marks the five empty places.
constexpr char16_t kWpc1252[] =
    u"€?‚ƒ„…†‡ˆ‰Š‹Œ?Ž?"
    u"?‘’“”•–—˜™š›œ?žŸ";
// 128 characters and the terminator. A character lost or added while editing would shift all later
// ones.
static_assert(sizeof kPc437 / sizeof kPc437[0] == 129);
static_assert(sizeof kPc850 / sizeof kPc850[0] == 129);
static_assert(sizeof kWpc1252 / sizeof kWpc1252[0] == 33);
}  // namespace

bool HasCodePage(uint8_t table) {
    return table == 0 || table == 2 || table == 16 || table == 19;
}

const char* CodePageName(uint8_t table) {
    switch (table) {
        case 0:
            return "PC437";
        case 2:
            return "PC850";
        case 16:
            return "WPC1252";
        case 19:
            return "PC858";
        default:
            return "unknown";
    }
}

char32_t CodePageChar(uint8_t table, uint8_t byte) {
    if (byte < 0x80) return byte;
    switch (table) {
        case 2:
            return kPc850[byte - 0x80];
        case 19:
            // PC858 is PC850 with the euro sign at 0xD5.
            return byte == 0xD5 ? U'€' : kPc850[byte - 0x80];
        case 16:
            // The array has just 32 characters, so bytes from 0xA0 up must not index it.
            return byte >= 0xA0 ? char32_t{byte} : kWpc1252[byte - 0x80];
        default:
            return kPc437[byte - 0x80];
    }
}

}  // namespace posbench::vprinter
