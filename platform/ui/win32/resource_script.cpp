#include "platform/ui/win32/resource_script.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/ui/win32/dialog_styles.h"

namespace posbench::ui::win32 {
namespace {

// A string of the script: quotes doubled, backslashes and control characters escaped.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"') {
            out += "\"\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void Value(std::ostringstream& rc, const char* name, const std::string& value) {
    if (!value.empty()) rc << "      VALUE " << Quoted(name) << ", " << Quoted(value) << "\n";
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// A style as the script writes it. A control statement adds WS_VISIBLE by itself, so a
// hidden control says it has none.
std::string ControlStyle(uint32_t style) {
    return (style & ws::Visible) ? Hex(style) : Hex(style) + " | NOT " + Hex(ws::Visible);
}

void Dialog(std::ostringstream& rc, const DialogTemplate& d) {
    rc << "\n"
       << d.id << " DIALOGEX " << d.x << ", " << d.y << ", " << d.cx << ", " << d.cy << "\n"
       << "STYLE " << Hex(DialogStyle(d)) << "\n";
    if (const uint32_t ex = DialogExStyle(d)) rc << "EXSTYLE " << Hex(ex) << "\n";
    rc << "CAPTION " << Quoted(d.caption) << "\n"
       << "FONT " << d.fontPoints << ", " << Quoted(d.fontName) << "\n"
       << "BEGIN\n";
    for (const ControlTemplate& c : d.controls) {
        const ItemStyle item = ControlItemStyle(c);
        // An icon control names its icon by number instead of a text.
        const std::string text =
            c.kind == ControlKind::Icon ? std::to_string(c.iconId) : Quoted(c.text);
        rc << "  CONTROL " << text << ", " << c.id << ", "
           << Quoted(ControlClassName(item.windowClass)) << ", " << ControlStyle(item.style) << ", "
           << c.x << ", " << c.y << ", " << c.cx << ", " << c.cy << ", " << Hex(item.exStyle)
           << "\n";
    }
    rc << "END\n";
}

}  // namespace

std::string VersionNumbers(const std::string& dotted) {
    std::string out;
    size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        unsigned long n = 0;
        if (at < dotted.size()) {
            char* end = nullptr;
            n = std::strtoul(dotted.c_str() + at, &end, 10);
            at = static_cast<size_t>(end - dotted.c_str());
            if (at < dotted.size() && dotted[at] == '.') ++at;
        }
        if (part > 0) out += ',';
        out += std::to_string(n);
    }
    return out;
}

std::string ResourceScript(const ResourceSet& r, const std::map<UINT, std::string>& iconFiles) {
    std::ostringstream rc;
    rc << "// Written at build time from the program's resources; do not edit.\n";
    for (const DialogTemplate& d : r.dialogs) Dialog(rc, d);
    rc << "\n";
    for (const auto& [id, file] : iconFiles) rc << id << " ICON " << Quoted(file) << "\n";
    if (!r.strings.empty()) {
        rc << "\nSTRINGTABLE\nBEGIN\n";
        for (const auto& [id, text] : r.strings) rc << "  " << id << " " << Quoted(text) << "\n";
        rc << "END\n";
    }
    const VersionRecord& v = r.version;
    rc << "\n1 VERSIONINFO\n"
       << " FILEVERSION " << VersionNumbers(v.fileVersion) << "\n"
       << " PRODUCTVERSION " << VersionNumbers(v.productVersion) << "\n"
       << " FILEFLAGSMASK 0x3f\n FILEFLAGS 0x0\n"
       << " FILEOS 0x4\n"    // 32-bit Windows
       << " FILETYPE 0x1\n"  // an application
       << " FILESUBTYPE 0x0\n"
       << "BEGIN\n  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"040904B0\"\n    BEGIN\n";
    Value(rc, "Comments", v.comments);
    Value(rc, "CompanyName", v.companyName);
    Value(rc, "FileDescription", v.fileDescription);
    Value(rc, "FileVersion", v.fileVersion);
    Value(rc, "InternalName", v.internalName);
    Value(rc, "LegalCopyright", v.legalCopyright);
    Value(rc, "OriginalFilename", v.originalFilename);
    Value(rc, "ProductName", v.productName);
    Value(rc, "ProductVersion", v.productVersion);
    rc << "    END\n  END\n  BLOCK \"VarFileInfo\"\n  BEGIN\n"
       << "    VALUE \"Translation\", 0x409, 1200\n  END\nEND\n";
    return rc.str();
}

}  // namespace posbench::ui::win32
