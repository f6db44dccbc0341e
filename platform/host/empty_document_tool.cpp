// Run when the host is built: writes the source of the empty host document
// (platform/host/host_schema.h), every table made and no row.
#include <sqlite3.h>

#include <cstdio>

#include "platform/host/host_schema.h"

namespace {

// On failure the statement goes to stderr with SQLite's message, which SQLite allocates and
// sqlite3_free must release.
bool Exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    std::fprintf(stderr, "empty document: %s: %s\n", sql, err ? err : "unknown error");
    sqlite3_free(err);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) return 1;
    bool made = Exec(db, "BEGIN");
    // Once a statement fails, made stays false and && skips the rest, COMMIT included, so bytes
    // stays null and the output file is not opened.
    for (const char* sql : rivu::host::kDocumentTables) made = made && Exec(db, sql);
    made = made && Exec(db, rivu::host::kFaceColourTable) && Exec(db, "COMMIT");
    sqlite3_int64 size = 0;
    // With flags 0 SQLite hands back an allocated copy of the database image, which the caller
    // must release with sqlite3_free.
    unsigned char* bytes = made ? sqlite3_serialize(db, "main", &size, 0) : nullptr;
    std::FILE* out = bytes != nullptr ? std::fopen(argv[1], "w") : nullptr;
    if (out == nullptr) {
        sqlite3_free(bytes);
        sqlite3_close(db);
        return 1;
    }
    std::fprintf(out, "// Made by empty_document_tool when the host was built.\n"
                      "#include \"platform/host/host_schema.h\"\n"
                      "namespace rivu::host {\n"
                      "const std::size_t kEmptyDocumentSize = %lld;\n"
                      "const unsigned char kEmptyDocument[] = {",
                 static_cast<long long>(size));
    // Breaks the line before values 0, 32, 64 and so on, giving 32 numbers a line.
    for (sqlite3_int64 i = 0; i < size; ++i)
        std::fprintf(out, "%s%u,", i % 32 == 0 ? "\n" : "", static_cast<unsigned>(bytes[i]));
    std::fprintf(out, "\n};\n}  // namespace rivu::host\n");
    sqlite3_free(bytes);
    sqlite3_close(db);
    // Buffered output may fail only when it is flushed, so the result of fclose decides the exit
    // code.
    return std::fclose(out) == 0 ? 0 : 1;
}
