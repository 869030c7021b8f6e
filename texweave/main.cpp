// texweave: copies a text file, replacing the From texts of a changes file by their To texts.
#include "run.hpp"

int main(int argc, char** argv) { return texweave::Run(argc, argv, texweave::OpenInFileSystem); }
