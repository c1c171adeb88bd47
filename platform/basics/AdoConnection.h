#pragma once

#include "platform/basics/AnsiText.h"

#include <map>
#include <string>

// An OLE DB connection string: `Key=Value` pairs separated by ';', keys without regard to case, values
// optionally in single or double quotes (a doubled quote inside stands for one).
class ConnectionString {
public:
    explicit ConnectionString(const AnsiString& text);
    // `value` quoted so that it reads back unchanged whatever it holds (';', quotes, spaces).
    static AnsiString Quote(const AnsiString& value);
    // The value of `key`, empty when absent.
    AnsiString Value(const std::string& key) const;

private:
    std::map<std::string, AnsiString> values_;
};

// The connection to the local database through the Jet 4.0 provider: opening checks that the file is a Jet
// database and that the connection string's database password is the one kept in its header; the file then
// stays open, shared for reading and writing, until the process ends.
class AdoConnection {
public:
    AdoConnection() = default;
    AdoConnection(const AdoConnection&) = delete;
    AdoConnection& operator=(const AdoConnection&) = delete;
    ~AdoConnection();

    void SetConnectionString(const AnsiString& text) { connectionString_ = text; }
    // Opens the connection; on failure throws std::runtime_error with the provider's message.
    void Open();
    bool Connected() const { return fd_ >= 0; }

private:
    AnsiString connectionString_;
    int fd_ = -1;
};
