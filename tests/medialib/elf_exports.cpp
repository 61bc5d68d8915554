/*
 * Lists the global functions a 64-bit shared object defines, by parsing the file and without
 * loading it. The whole file is read into memory, then the path goes from the ELF header to the
 * section headers, and from a dynamic symbol section to its string table. A file that cannot be
 * opened or has the wrong format ends in a runtime_error.
 */
#include "elf_exports.h"

#include <cstring>
#include <elf.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace {

std::vector<char> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the bytes out because an offset in the file need not be aligned for T.
template <typename T> T read_at(const std::vector<char>& bytes, std::size_t offset) {
    if (offset + sizeof(T) > bytes.size())
        throw std::runtime_error("ELF file too short");
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

} // namespace

std::set<std::string> exported_functions(const std::string& path) {
    const std::vector<char> bytes = read_all(path);
    const auto header = read_at<Elf64_Ehdr>(bytes, 0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        throw std::runtime_error(path + " is no 64-bit ELF file");

    // Steps by the entry size the file states: with e_shoff 1000 and entries of 64 bytes, section
    // 2 starts at 1128.
    auto section = [&](std::size_t index) {
        return read_at<Elf64_Shdr>(bytes, header.e_shoff + index * header.e_shentsize);
    };
    std::set<std::string> names;
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM)
            continue;
        // For a symbol table, sh_link is the index of the section holding its names.
        const Elf64_Shdr strings = section(symbols.sh_link);
        for (std::size_t at = 0; at + sizeof(Elf64_Sym) <= symbols.sh_size;
             at += sizeof(Elf64_Sym)) {
            const auto symbol = read_at<Elf64_Sym>(bytes, symbols.sh_offset + at);
            // An undefined symbol is an import from another library. Weak and local functions are
            // left out too.
            const bool defined_function = ELF64_ST_TYPE(symbol.st_info) == STT_FUNC &&
                                          symbol.st_shndx != SHN_UNDEF &&
                                          ELF64_ST_BIND(symbol.st_info) == STB_GLOBAL;
            if (defined_function)
                names.insert(std::string(bytes.data() + strings.sh_offset + symbol.st_name));
        }
    }
    return names;
}
