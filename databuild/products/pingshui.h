// The 平水韵, the rhyme book of classical poetry, in four parts: its table of sections and
// groups, the characters of each group, how the corpus's shi rhyme in them (the members'
// order) and the book's entries.
#pragma once
#include "databuild/products/pingshui_entries.h"
#include "databuild/products/pingshui_members.h"
#include "databuild/products/pingshui_rhymes.h"
#include "databuild/products/pingshui_table.h"
