# Set-up, play, test and install; each target installs what it is missing first (see README.md).
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# CI treats compiler warnings as errors.
WERROR := $(if $(CI),ON,OFF)
RUN_DIR = $(BUILD_DIR)/run
CONFIGURE = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
            -DGERAPON_WERROR=$(WERROR)

.PHONY: game run test install uninstall package clean

# Only the game and the data files it runs with: no tests, tools or benchmarks.
game:
	scripts/install-deps
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target gerapon rundata

# The game looks its data files up in the current directory: start it from its own folder.
run: game
	cd $(RUN_DIR) && ./gerapon

test:
	scripts/install-deps --test
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# For the current user, no root: under ~/.local/share (scripts/user-install).
install: game
	scripts/user-install $(BUILD_DIR)

uninstall:
	scripts/user-install --uninstall

package:
	scripts/install-deps --package
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target gerapon debfiles
	cd $(BUILD_DIR) && cpack
	@echo "The package is in $(BUILD_DIR)/package/"

# Everything but the player's record and window placement in the run folder: they are not build
# products, and they never leave their place.
KEEP = $(RUN_DIR)/Best.dat $(RUN_DIR)/gerapon.ini
clean:
	@[ ! -d $(BUILD_DIR) ] || find $(BUILD_DIR) -mindepth 1 -depth ! -path $(RUN_DIR) \
	    $(foreach f,$(KEEP),! -path $(f)) -exec rm -rf {} +
	@rmdir $(RUN_DIR) $(BUILD_DIR) 2>/dev/null || true
	@for f in $(KEEP); do [ ! -e $$f ] || echo "make clean: kept $$f, which is yours, not built"; done
