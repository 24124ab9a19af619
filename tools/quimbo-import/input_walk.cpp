#include "input_walk.h"

#include <dirent.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "collection_rules.h"
#include "file_replacement.h"
#include "fortune_index.h"
#include "growing_array.h"
#include "tool.h"

namespace {

constexpr std::size_t FIRST_PATHS = 64;

// The step of one name: opened, or skipped, or failed.
enum NameStep { NameOpened, NameSkipped, NameFailed };

NameKind kind_of(const char* name)
{
    FileKind kind = OtherFile;
    if (!look_up_file(name, kind)) {
        const int error = errno;
        if (error == ELOOP) {
            return NameLinkLoop;
        }
        if (error == ENOTDIR) {
            return NameThroughFile;
        }
        return error == ENOENT && is_symbolic_link(name) ? NameDanglingLink : NameNotFound;
    }
    if (kind == DirectoryFile) {
        return NameDirectory;
    }
    return kind == RegularFile ? NameRegular : NameOther;
}

void note_skipped(InputWalk& walk, const char* name, InputChoice choice)
{
    ++walk.files_skipped;
    note(walk.notes, about_name(name), "%s", skip_note(choice));
}

// Whether the regular file of size bytes open as file is an index: its
// header is read, and the file is read again from its start.
bool is_index_file(std::FILE* file, std::uint64_t file_length)
{
    if (file_length <= FORTUNE_INDEX_HEADER) {
        return false;
    }
    unsigned char header[FORTUNE_INDEX_HEADER];
    const std::size_t header_length = std::fread(header, 1, sizeof header, file);
    std::rewind(file);
    return is_fortune_index(header, header_length, file_length);
}

// A path for the entry name of directory, kept in the walk.
bool add_path(InputWalk& walk, const char* directory, const char* name)
{
    if (!grow_to_hold(walk.paths, walk.path_room, walk.path_count + 1, FIRST_PATHS)) {
        return false;
    }
    // A directory given as "dir/" gets no second separator.
    const char* separator = directory_length(directory) == std::strlen(directory) ? "" : "/";
    // For "dir" and "a" this is 3 + 1 + 1 and the closing null: 6 bytes.
    const std::size_t size = std::strlen(directory) + std::strlen(separator) + std::strlen(name) + 1;
    char* path = static_cast<char*>(std::malloc(size));
    if (path == nullptr) {
        return false;
    }
    (void)std::snprintf(path, size, "%s%s%s", directory, separator, name);
    // The count rises only once the path exists, so a failed allocation leaves no unset entry for
    // the sort or end_walk.
    walk.paths[walk.path_count++] = path;
    return true;
}

// Adds the paths of the files of directory, in byte order of their names.
// Returns 0, or the errno of the failure.
int list_directory(InputWalk& walk, const char* directory)
{
    DIR* listing = opendir(directory);
    if (listing == nullptr) {
        return errno;
    }
    // Only entries from here on are sorted; the paths of earlier directories, already handed out,
    // keep their places.
    const std::size_t first = walk.path_count;
    int error = 0;
    for (;;) {
        // readdir returns null at the end and on failure alike; only errno, cleared before each
        // call, tells them apart.
        errno = 0;
        const dirent* entry = readdir(listing);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        if (!is_hidden_name(entry->d_name) && !add_path(walk, directory, entry->d_name)) {
            error = ENOMEM;
            break;
        }
    }
    (void)closedir(listing);
    // The paths share the directory's part: they sort as their names.
    sort_names(walk.paths + first, walk.path_count - first);
    // After a failure part way, the paths already gathered stay queued, and later calls of
    // next_input go on to them.
    return error;
}

// What file is, a regular file of size bytes when regular is set. Standard
// input is never taken for an index: it is read from where it stands, which
// may be past the start of its file.
OpenedFacts facts_of(const InputWalk& walk, std::FILE* file, bool regular, std::uint64_t size,
                     NamePlace place, FileIdentity& identity, bool& identified)
{
    identified = identify_file(file, identity);
    const bool is_output =
        identified && ((walk.output_is_file && identity == walk.output) ||
                       (place == FoundInDirectory && walk.target_is_file && identity == walk.target));
    return OpenedFacts{is_output, regular && file != stdin && is_index_file(file, size),
                       identified && has_seen(walk.seen, identity)};
}

NameStep open_name(InputWalk& walk, const char* name, NamePlace place, OpenedInput& input)
{
    input = OpenedInput{nullptr, name, 0, false};
    const bool standard_input = std::strcmp(name, STANDARD_INPUT_NAME) == 0;
    if (!standard_input) {
        const InputChoice choice = choose_by_name(place, kind_of(name));
        if (choice == ReadTheDirectory) {
            walk.directory_given = true;
            input.error = list_directory(walk, name);
            return input.error == 0 ? NameSkipped : NameFailed;
        }
        if (choice != ReadTheFile) {
            note_skipped(walk, name, choice);
            return NameSkipped;
        }
    }
    input.file = open_input(name);
    if (input.file == nullptr) {
        input.error = errno;
        return NameFailed;
    }
    // The import reads blocks of its own, which a stream's buffer would copy
    // once more: they are read straight into them.
    (void)std::setvbuf(input.file, nullptr, _IONBF, 0);
    std::uint64_t size = 0;
    input.regular = is_regular_file(input.file, size);
    // Standard input is read once, whatever it is: a later "-" is empty, and
    // no file that another name could be the same as.
    if (!standard_input || input.file == stdin) {
        FileIdentity identity{};
        bool identified = false;
        const InputChoice choice =
            choose_opened(facts_of(walk, input.file, input.regular, size, place, identity, identified));
        if (choice != ReadTheFile) {
            close_input(input.file);
            note_skipped(walk, name, choice);
            return NameSkipped;
        }
        if (identified && !remember_file(walk.seen, identity)) {
            close_input(input.file);
            input.error = ENOMEM;
            return NameFailed;
        }
    }
    ++walk.files_read;
    return NameOpened;
}

}  // namespace

InputWalk start_walk(const Operands& operands, std::FILE* notes)
{
    return InputWalk{
        .operands = operands,
        .next_operand = 0,
        .notes = notes,
        .paths = nullptr,
        .path_count = 0,
        .path_room = 0,
        .next_path = 0,
        .seen = SeenFiles{nullptr, 0, 0},
        .output = FileIdentity{0, 0},
        .output_is_file = false,
        .target = FileIdentity{0, 0},
        .target_is_file = false,
        .directory_given = false,
        .files_read = 0,
        .files_skipped = 0,
    };
}

void skip_output_file(InputWalk& walk, std::FILE* output)
{
    walk.output_is_file = is_regular_file(output) && identify_file(output, walk.output);
}

void skip_output_target(InputWalk& walk, const char* target)
{
    if (is_symbolic_link(target)) {
        return;
    }
    std::FILE* file = open_without_waiting(target);
    if (file != nullptr) {
        walk.target_is_file = is_regular_file(file) && identify_file(file, walk.target);
        (void)std::fclose(file);
    }
}

WalkStep next_input(InputWalk& walk, OpenedInput& input)
{
    for (;;) {
        const bool in_directory = walk.next_path < walk.path_count;
        if (!in_directory && walk.next_operand == walk.operands.count) {
            return InputsEnded;
        }
        const char* name =
            in_directory ? walk.paths[walk.next_path++] : walk.operands.names[walk.next_operand++];
        switch (open_name(walk, name, in_directory ? FoundInDirectory : GivenByName, input)) {
            case NameOpened:
                return InputOpened;
            case NameFailed:
                return InputFailed;
            case NameSkipped:
                break;
        }
    }
}

void describe_file_counts(const InputWalk& walk, char* text)
{
    *text = '\0';
    if (walk.directory_given || walk.files_skipped > 0) {
        (void)std::snprintf(text, FINDING_SIZE, "%llu file%s read, %llu skipped; ", walk.files_read,
                            walk.files_read == 1 ? "" : "s", walk.files_skipped);
    }
}

void end_walk(InputWalk& walk)
{
    // All paths are freed, read or not, which ends the life of the names handed out from
    // directories.
    for (std::size_t i = 0; i < walk.path_count; ++i) {
        std::free(walk.paths[i]);
    }
    std::free(walk.paths);
    forget_files(walk.seen);
    walk.paths = nullptr;
    walk.path_count = walk.path_room = walk.next_path = 0;
}
