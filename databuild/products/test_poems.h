// Poems made up by the tests of what the builder takes from the poetry corpus.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "databuild/readers/poetry.h"

namespace databuild {

// A poem of `lines`, closed alternately by "，" and "。".
inline Poem MakePoem(PoemSource source, std::u16string author, std::u16string title,
                     std::vector<std::u16string> lines, double popularity = 0) {
  Poem poem;
  poem.source = source;
  poem.author = std::move(author);
  poem.title = std::move(title);
  poem.lines = std::move(lines);
  for (size_t i = 0; i < poem.lines.size(); ++i) poem.ends.push_back(i % 2 ? u'。' : u'，');
  poem.popularity = popularity;
  return poem;
}

}  // namespace databuild
