# Set-up, play, test and install; each target installs what it is missing first (see README.md).
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# CI treats compiler warnings as errors.
WERROR := $(if $(CI),ON,OFF)
RUN_DIR = $(BUILD_DIR)/run
CONFIGURE = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
            -DGERAPON_WERROR=$(WERROR)

.PHONY: game run test test-deps lint test-asan fuzz-build fuzz install uninstall package dist \
        deb-chroot piuparts autopkgtest clean

# Only the game and the data files it runs with: no tests, tools or benchmarks.
game:
	scripts/install-deps
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target gerapon rundata

# The game looks its data files up in the current directory: start it from its own folder.
run: game
	cd $(RUN_DIR) && ./gerapon

# The test tools on top of what the game needs.
test-deps:
	scripts/install-deps --test

# Here every tool the tests need is installed: a test that would skip for want of one (or of
# root) fails instead (tests/support/check.sh).
test: test-deps fuzz-build
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	GERAPON_TESTS_NO_SKIP=1 ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	ctest --test-dir $(FUZZ_DIR) -L fuzz --output-on-failure -j $(JOBS)

# The game for Windows, cross-built here (DEVELOPERS.md). Its ground: the Qt it links,
# cross-built once for 64-bit Windows and kept in a cache outside the build folders
# (scripts/build-qt-windows --path says where). Then the game from this tree with the mingw-w64
# toolchain (cmake/toolchain-mingw64.cmake), the zip for players,
# $(WINDOWS_DIR)/gerapon-$(VERSION)-win64.zip, and the installer (windows/gerapon.nsi),
# $(WINDOWS_DIR)/gerapon-$(VERSION)-win64-setup.exe.
WINDOWS_DIR ?= build-windows
CONFIGURE_WINDOWS = cmake -S . -B $(WINDOWS_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
                    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake -DGERAPON_WERROR=$(WERROR)
.PHONY: windows-qt windows test-windows
windows-qt:
	scripts/install-deps --windows
	JOBS=$(JOBS) scripts/build-qt-windows
windows: windows-qt
	$(CONFIGURE_WINDOWS)
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target gerapon windows-zip windows-installer

# The Windows build's tests under Wine on an X server of their own (scripts/wine-run runs each),
# the zip and the installer among them. Not part of `make test` or CI: on a fresh machine the
# cross-built Qt alone takes longer than a CI run may (README.md). Here every tool is installed,
# so a test that would skip fails instead, as in `make test`.
test-windows: windows-qt
	$(CONFIGURE_WINDOWS)
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target all windows-zip windows-installer
	GERAPON_TESTS_NO_SKIP=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
		ctest --test-dir $(WINDOWS_DIR) --output-on-failure -j $(JOBS)

# The game under KWin and mutter (each on X11 and on Wayland) and sway, which are too large to
# install for every test run: a table of what each did (tests/desktops.sh; README.md).
.PHONY: test-desktops
test-desktops:
	scripts/install-deps --desktops
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target gerapon rundata
	tests/desktops.sh $(RUN_DIR)/gerapon

# The sources as the committed .clang-format writes them, clean under the committed .clang-tidy
# (the Windows layer against the Windows build, when one is configured), and shared code free of
# system headers (scripts/check-seams). Apart from `make test`, so that a
# test run does not wait on lint; CI runs both.
lint: test-deps
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	scripts/check-format
	scripts/check-seams
	scripts/check-tidy $(BUILD_DIR) $(WINDOWS_DIR)

# The libFuzzer targets (fuzz/) need clang: they get a build folder of their own. `make test`
# runs each for a few seconds; `make fuzz` for FUZZ_SECONDS each.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 300
fuzz-build: test-deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DGERAPON_FUZZ=ON -DGERAPON_DEB_BUILDFLAGS=OFF
	cmake --build $(FUZZ_DIR) --target fuzzers -j $(JOBS)

fuzz: fuzz-build
	GERAPON_FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --test-dir $(FUZZ_DIR) -L fuzz \
		--output-on-failure --timeout $$(($(FUZZ_SECONDS) + 120))

# The whole suite built with AddressSanitizer and UBSan, in a build folder of its own, without
# Debian's fortified functions, which would bypass the sanitizers' checks. Leaks inside system
# libraries that no frame of ours causes are listed in tests/lsan.supp.
ASAN_DIR ?= build-asan
SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
test-asan: test-deps
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGERAPON_DEB_BUILDFLAGS=OFF \
		-DCMAKE_CXX_FLAGS="$(SANITIZE)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)"
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
		ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS) -E "$(NOT_UNDER_ASAN)"
# Checks of the sources, the desktop files and the package say nothing about memory: they run
# in make test only.
NOT_UNDER_ASAN = ^($(SOURCE_CHECKS)|$(PACKAGE_CHECKS))$$
SOURCE_CHECKS = check_clean|check_desktop|check_install|launcher|e2e_install
PACKAGE_CHECKS = package|check_package|check_maintainer|check_reproducible|e2e_deb

# For the current user, no root: under ~/.local/share (scripts/user-install).
install: game
	scripts/user-install $(BUILD_DIR)

uninstall:
	scripts/user-install --uninstall

# A quick local .deb (cpack); a distribution builds the source package in debian/ instead.
package:
	scripts/install-deps --package
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target gerapon
	cd $(BUILD_DIR) && cpack
	@echo "The package is in $(BUILD_DIR)/package/"

# The release tarball: the last commit's files (sources, tests, docs, debian/), no build output;
# one commit gives the same bytes (git archive dates every file at the commit). Its modes are
# rw-r--r-- and rwxr-xr-x, not git's default rw-rw-r--: a per-user install copies them.
VERSION = $(shell sed -n 's/^project.gerapon VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
DIST = $(BUILD_DIR)/gerapon-$(VERSION).tar.gz
dist:
	@git diff --quiet HEAD 2>/dev/null || echo "make dist: uncommitted changes are not in the tarball"
	@mkdir -p $(BUILD_DIR)
	git -c tar.umask=0022 archive --format=tar --prefix=gerapon-$(VERSION)/ HEAD | gzip -9 -n >$(DIST).part
	mv $(DIST).part $(DIST)
	@echo "The release tarball is $(DIST)"

# The Debian source package from that tarball, built in a clean Debian 12 chroot with its tests,
# then checked by lintian, piuparts and autopkgtest (scripts/debian-check; all need root and
# Debian's mirrors, and take long: not part of `make test`). CHROOTS holds the chroots' tarballs.
CHROOTS ?= /var/cache/gerapon-chroots
deb-chroot: dist
	scripts/debian-check build $(DIST) $(CHROOTS) $(BUILD_DIR)/debian
piuparts:
	scripts/debian-check piuparts $(DIST) $(CHROOTS) $(BUILD_DIR)/debian
autopkgtest:
	scripts/debian-check autopkgtest $(DIST) $(CHROOTS) $(BUILD_DIR)/debian

# Everything but the player's record and window placement in the run folder: they are not build
# products, and they never leave their place.
KEEP = $(RUN_DIR)/Best.dat $(RUN_DIR)/gerapon.ini
clean:
	rm -rf $(FUZZ_DIR) $(ASAN_DIR)
	@[ ! -d $(BUILD_DIR) ] || find $(BUILD_DIR) -mindepth 1 -depth ! -path $(RUN_DIR) \
	    $(foreach f,$(KEEP),! -path $(f)) -exec rm -rf {} +
	@rmdir $(RUN_DIR) $(BUILD_DIR) 2>/dev/null || true
	@for f in $(KEEP); do [ ! -e $$f ] || echo "make clean: kept $$f, which is yours, not built"; done
