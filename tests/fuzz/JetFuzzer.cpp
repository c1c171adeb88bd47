// The database file header and the connection string: arbitrary bytes give a header or nothing, and any
// folder name, quoted, reads back unchanged from the connection string.

#include "platform/basics/AdoConnection.h"
#include "platform/basics/JetHeader.h"

#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (const auto header = jet::ParseHeader(std::span<const std::uint8_t>(data, size))) {
        if (header->jet3Password.size() > jet::kJet4PageSize ||
            header->jet4Password.size() > jet::kJet4PageSize) {
            __builtin_trap();
        }
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ConnectionString parsed(text);
    parsed.Value("data source");
    parsed.Value("jet oledb:database password");
    // A value without NUL bytes survives quoting, whatever quotes and separators it holds.
    const std::string value = text.substr(0, text.find('\0'));
    const ConnectionString quoted("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                  ConnectionString::Quote(value) + ";Jet OLEDB:Database Password=x");
    if (quoted.Value("Data Source") != value || quoted.Value("Jet OLEDB:Database Password") != "x") {
        __builtin_trap();
    }
    return 0;
}
