// A patch module whose every field is a placeholder in angle brackets, with room behind it. Writing over the
// placeholders in the compiled file makes any module without a compiler.
#include "module.h"

#define TEXT(name, room) ((char[room]){"<" name ">"})
#define NUMBER(first, second) ('<' | (first) << 8 | (second) << 16 | '>' << 24)

#define EIGHT(entry) entry(0), entry(1), entry(2), entry(3), entry(4), entry(5), entry(6), entry(7)
#define CONFLICT(n) TEXT("conflict" #n, 128)
#define DEPENDENCY(n) {TEXT("dependency" #n, 128), TEXT("min" #n, 64), TEXT("max" #n, 64), NUMBER('F', '0' + n)}

static const char* const conflicts[] = {EIGHT(CONFLICT)};
static const struct Dependency dependencies[] = {EIGHT(DEPENDENCY)};

EXPORT const struct Record qv_manifest_data = {
    .ABI = NUMBER('A', 'B'),
    .ID = TEXT("id", 128),
    .Name = TEXT("name", 512),
    .Version = TEXT("version", 512),
    .Priority = NUMBER('P', 'R'),
    .Description = TEXT("description", 4608),
    .MinLoaderVersion = TEXT("loader", 64),
    .ConflictCount = NUMBER('N', 'C'),
    .Conflicts = conflicts,
};

EXPORT const uint32_t qv_dependency_count = NUMBER('N', 'D');
EXPORT const struct Dependency* const qv_dependency_table = dependencies;
