#include "core/analysis/reading/HugePages.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t huge_page = std::size_t(2) << 20;
constexpr std::size_t page = 4096;
// What a QVector's block holds besides its elements: Qt's array header, and the allocator's own.
constexpr std::size_t block_overhead = 64;

} // namespace

void advise_huge_pages(void *data, std::size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    // From the page the block starts in: in a block placed on a huge-page boundary, that is the boundary. The
    // system backs with huge pages only the stretches of 2 MiB that lie wholly inside the advice.
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(data) & ~std::uintptr_t(page - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(data) + bytes;
    if (bytes >= huge_page)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data)
    Q_UNUSED(bytes)
#endif
}

int huge_page_capacity(int wanted, std::size_t element_bytes)
{
    const std::size_t bytes = std::size_t(std::max(wanted, 0)) * element_bytes + block_overhead;
    const std::size_t whole_pages = (bytes + huge_page - 1) / huge_page * huge_page;
    const std::size_t capacity = (whole_pages - block_overhead) / element_bytes;
    return int(std::min<std::size_t>(capacity, std::size_t(std::numeric_limits<int>::max())));
}
