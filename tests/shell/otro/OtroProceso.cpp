// Another program on the same machine that opens the program's SQLite database, as a backup
// tool, a file-sync client or the sqlite3 shell would: a process of its own, since the kernel
// ties POSIX locks to the process.
//
//   otro_proceso candado <file>        prints the process holding a read lock on the file's
//                                      shared range (SQLite's lock of an open connection), or 0;
//                                      of a -shm, on its dead-man byte (held while a connection
//                                      has the shared memory mapped)
//   otro_proceso leer <file> <sql>     opens, prints the first value of the query, closes
//   otro_proceso retener <file>        opens and reads, says "listo", closes at the end of input

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    const char* modo = argv[1];
    const char* archivo = argv[2];
    if (std::strcmp(modo, "candado") == 0) {
        const int fd = ::open(archivo, O_RDONLY);
        if (fd < 0) return 3;
        const std::size_t largo = std::strlen(archivo);
        const bool memoria = largo > 4 && std::strcmp(archivo + largo - 4, "-shm") == 0;
        struct flock f {};
        f.l_type = F_WRLCK;
        f.l_whence = SEEK_SET;
        // SQLite's shared range, after the pending and reserved bytes; in the -shm, the byte
        // after the eight WAL locks that start at 120.
        f.l_start = memoria ? 128 : 0x40000002;
        f.l_len = memoria ? 1 : 510;
        const int r = ::fcntl(fd, F_GETLK, &f);
        ::close(fd);
        if (r != 0) return 3;
        std::printf("%d\n", f.l_type == F_UNLCK ? 0 : int(f.l_pid));
        return 0;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(archivo, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 4;
    sqlite3_busy_timeout(db, 30000);
    const char* sql = std::strcmp(modo, "leer") == 0 && argc > 3 ? argv[3] : "SELECT COUNT(*) FROM sqlite_master";
    sqlite3_stmt* s = nullptr;
    int salida = 5;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* v = sqlite3_column_text(s, 0);
        if (std::strcmp(modo, "leer") == 0) std::printf("%s\n", v ? reinterpret_cast<const char*>(v) : "");
        salida = 0;
    }
    sqlite3_finalize(s);
    if (std::strcmp(modo, "retener") == 0) {
        std::printf("listo\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    }
    sqlite3_close(db);
    return salida;
}
