# The two commands a player or developer needs: `make run` and `make test`;
# `make package` builds the Debian package. All three install the Debian
# packages that are missing first.
BUILD ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench fuzz package clean

all: build

deps:
	@./scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: deps
	@$(MAKE) --no-print-directory build
	./$(BUILD)/kolvane

test: deps
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# A Debian package of the game in $(BUILD): kolvane_<version>_<arch>.deb.
package: deps
	@$(MAKE) --no-print-directory build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD)
