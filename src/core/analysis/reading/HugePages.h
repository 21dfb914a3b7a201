#pragma once

#include <cstddef>

// Asks the system to back a large block of memory that is about to be filled with huge pages, where it grants
// them on request. Filling fresh memory costs a page fault for every 4 KiB, and on a virtual machine a fault
// takes longer than reading a hundred log records; a huge page costs one fault for 2 MiB. Only a hint:
// nothing changes where the system refuses it.
void advise_huge_pages(void *data, std::size_t bytes);

// The least count of elements, at least `wanted`, whose QVector block fills a whole number of huge pages, its
// headers and the allocator's included. Linux places the mapping of such a block on a huge-page boundary, so
// that the whole block can be huge pages, its first 2 MiB too.
int huge_page_capacity(int wanted, std::size_t element_bytes);
