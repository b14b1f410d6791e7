# Run by cpack twice, so that no mode in the package depends on the umask of whoever builds it:
# - before it packs the staged files (CPACK_PRE_BUILD_SCRIPTS): every mode as Debian's own
#   packaging leaves it (dh_fixperms): folders and whatever its owner may run rwxr-xr-x, every
#   other file rw-r--r--; links keep theirs;
# - after it has made the package (CPACK_POST_BUILD_SCRIPTS, CPACK_PACKAGE_FILES set): the
#   archive's members rw-r--r--, as dpkg-deb writes them; cpack gives them its temporaries' modes.
if(DEFINED CPACK_PACKAGE_FILES)
    # An ar archive: "!<arch>\n", then each member's 60-byte header (its mode in octal at 40,
    # its size in decimal at 48) and its data, padded to an even length.
    set(members [=[
        for my $file (@ARGV) {
            open(my $fh, '+<:raw', $file) or die "$file: $!\n";
            my $data = do { local $/; <$fh> };
            substr($data, 0, 8) eq "!<arch>\n" or die "$file: not an ar archive\n";
            for (my $at = 8; $at + 60 <= length $data;) {
                my $size = substr($data, $at + 48, 10) + 0;
                substr($data, $at + 40, 8) = sprintf('%-8s', '100644');
                $at += 60 + $size + $size % 2;
            }
            seek($fh, 0, 0) and print $fh $data and close($fh) or die "$file: $!\n";
        }]=])
    execute_process(COMMAND perl -e "${members}" ${CPACK_PACKAGE_FILES} COMMAND_ERROR_IS_FATAL ANY)
    return()
endif()

file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
set(everyone_runs OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                  WORLD_EXECUTE)
set(everyone_reads OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(entry IN LISTS entries)
    if(IS_SYMLINK "${entry}")
        continue()
    endif()
    execute_process(COMMAND stat -c %a "${entry}" OUTPUT_VARIABLE mode
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(SUBSTRING "${mode}" 0 1 owner)
    if(IS_DIRECTORY "${entry}" OR owner MATCHES "[1357]$")
        file(CHMOD "${entry}" PERMISSIONS ${everyone_runs})
    else()
        file(CHMOD "${entry}" PERMISSIONS ${everyone_reads})
    endif()
endforeach()
