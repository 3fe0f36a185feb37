// The 平水韵, the rhyme book of classical poetry, in four parts: its table of sections and
// groups (pingshui_table.h), the characters that stand in each group (pingshui_members.h),
// how the corpus's shi rhyme in them (pingshui_rhymes.h) and the book's entries
// (pingshui_entries.h).
#pragma once
#include "databuild/products/pingshui_entries.h"
#include "databuild/products/pingshui_members.h"
#include "databuild/products/pingshui_rhymes.h"
#include "databuild/products/pingshui_table.h"
