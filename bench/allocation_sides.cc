#include "allocation_sides.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__)
#define BATTLEAI_ALLOCATION_SIDES 1
#include <cxxabi.h>
#include <elf.h>
#include <execinfo.h>
#include <link.h>

#include <fstream>
#endif

namespace battleai::bench {
namespace {

enum class Side : unsigned char { kOther, kLayer, kEngine };

#if BATTLEAI_ALLOCATION_SIDES

// The side of a function by its (mangled) name: the engine's namespace, the
// layer's, or neither (this benchmark's own helpers are neither).
Side side_of_name(const char* mangled) {
  if (std::strstr(mangled, "8battleai") == nullptr) return Side::kOther;
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  if (demangled == nullptr) return Side::kOther;
  const std::string_view name(demangled);
  Side side = Side::kOther;
  if (name.starts_with("battleai::engine::")) {
    side = Side::kEngine;
  } else if (name.starts_with("battleai::") && !name.starts_with("battleai::bench::")) {
    side = Side::kLayer;
  }
  std::free(demangled);
  return side;
}

// The address the program was loaded at (0 unless it is position
// independent): the first object dl_iterate_phdr reports is the program.
std::uintptr_t program_bias() {
  std::uintptr_t bias = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        *static_cast<std::uintptr_t*>(out) = info->dlpi_addr;
        return 1;
      },
      &bias);
  return bias;
}

template <typename T>
bool read_at(std::ifstream& in, std::uint64_t offset, T* out, std::size_t count = 1) {
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(sizeof(T) * count));
  return static_cast<bool>(in);
}

#endif

// The program's functions of the project, by address.
class FunctionTable {
 public:
  FunctionTable() {
#if BATTLEAI_ALLOCATION_SIDES
    load();
    // The first backtrace loads the unwinder, which allocates: not while
    // counting.
    void* frames[4];
    backtrace(frames, 4);
#endif
  }

  bool empty() const {
    return ranges_.empty();
  }

  // The side of the function holding `pc`, kOther outside the project.
  Side side_of(std::uintptr_t pc) const {
    const auto after =
        std::upper_bound(ranges_.begin(), ranges_.end(), pc,
                         [](std::uintptr_t p, const Range& r) { return p < r.begin; });
    if (after == ranges_.begin()) return Side::kOther;
    const Range& range = *(after - 1);
    return pc < range.end ? range.side : Side::kOther;
  }

 private:
  struct Range {
    std::uintptr_t begin = 0, end = 0;
    Side side = Side::kOther;
  };

#if BATTLEAI_ALLOCATION_SIDES
  // Every function symbol of the program with a size and a strong binding:
  // weak ones (inline functions, template instances) are left out, so that
  // their callers decide.
  void load() {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    Elf64_Ehdr header{};
    if (!read_at(in, 0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr)) {
      return;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!read_at(in, header.e_shoff, sections.data(), sections.size())) return;
    for (const Elf64_Shdr& section : sections) {
      if (section.sh_type != SHT_SYMTAB || section.sh_link >= sections.size()) continue;
      std::vector<Elf64_Sym> symbols(section.sh_size / sizeof(Elf64_Sym));
      const Elf64_Shdr& strings = sections[section.sh_link];
      std::vector<char> names(strings.sh_size + 1, '\0');
      if (!read_at(in, section.sh_offset, symbols.data(), symbols.size()) ||
          !read_at(in, strings.sh_offset, names.data(), strings.sh_size)) {
        return;
      }
      const std::uintptr_t bias = program_bias();
      for (const Elf64_Sym& symbol : symbols) {
        if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_size == 0) continue;
        const unsigned binding = ELF64_ST_BIND(symbol.st_info);
        if (binding != STB_GLOBAL && binding != STB_LOCAL) continue;
        if (symbol.st_name >= strings.sh_size) continue;
        const Side side = side_of_name(&names[symbol.st_name]);
        if (side == Side::kOther) continue;
        const std::uintptr_t begin = bias + symbol.st_value;
        ranges_.push_back({begin, begin + symbol.st_size, side});
      }
    }
    std::sort(ranges_.begin(), ranges_.end(),
              [](const Range& a, const Range& b) { return a.begin < b.begin; });
  }
#endif

  std::vector<Range> ranges_;
};

const FunctionTable& functions() {
  static const FunctionTable table;
  return table;
}

thread_local AllocationSides* t_sides = nullptr;
thread_local bool t_busy = false;  // unwinding: allocations in here are not counted

}  // namespace

AllocationSides::AllocationSides() {
  functions();
  t_sides = this;
}

AllocationSides::~AllocationSides() {
  if (t_sides == this) t_sides = nullptr;
}

bool AllocationSides::available() {
  return !functions().empty();
}

void note_allocation() {
  AllocationSides* sides = t_sides;
  if (sides == nullptr || t_busy) return;
  t_busy = true;
  Side side = Side::kOther;
#if BATTLEAI_ALLOCATION_SIDES
  const FunctionTable& table = functions();
  void* frames[128];
  const int count = backtrace(frames, 128);
  // Return addresses point after the call: look up the byte before.
  for (int i = 0; i < count && side == Side::kOther; ++i)
    side = table.side_of(reinterpret_cast<std::uintptr_t>(frames[i]) - 1);
#endif
  if (side == Side::kLayer) {
    sides->layer_ += 1;
  } else if (side == Side::kEngine) {
    sides->engine_ += 1;
  } else {
    sides->other_ += 1;
  }
  t_busy = false;
}

}  // namespace battleai::bench
